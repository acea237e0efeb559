#!/bin/sh
# A script in a folder without a map of its own, which its parent map does not name.
