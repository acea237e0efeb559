#!/bin/sh
# A script the map names.
