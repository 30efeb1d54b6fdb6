#!/bin/sh
# regen.sh SRC BUILD: rewrites SRC/doc/project-format.md's key section from the built library.
set -e
SRC=$1; B=$2
g++ -std=c++20 -I$SRC /tmp/fmtref/f.cpp -o /tmp/fmtref/f $B/libkorvel_project.a $B/libkorvel_core.a $(pkg-config --cflags --libs Qt6Core)
/tmp/fmtref/f > /tmp/fmtref/ref.txt
python3 - "$SRC/doc/project-format.md" <<'PY'
import sys
p=sys.argv[1]; s=open(p).read(); ref=open('/tmp/fmtref/ref.txt').read()
a=s.index("<!-- keys -->\n")+len("<!-- keys -->\n"); b=s.index("<!-- /keys -->")
open(p,'w').write(s[:a]+ref+s[b:])
PY
