#!/usr/bin/env python3
"""Writes DIR/files.json: the byte size of each named file of DIR (the page's progress bar)."""
import json
import os
import sys

d = sys.argv[1]
with open(os.path.join(d, "files.json"), "w") as f:
    json.dump({n: os.path.getsize(os.path.join(d, n)) for n in sys.argv[2:]}, f)
