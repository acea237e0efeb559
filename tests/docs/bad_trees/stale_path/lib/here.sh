#!/bin/sh
# A script that is there.
