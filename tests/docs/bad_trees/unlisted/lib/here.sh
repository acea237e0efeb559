#!/bin/sh
# A script the map does not name.
