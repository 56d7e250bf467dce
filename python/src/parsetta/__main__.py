"""``python -m parsetta DOCUMENT|FOLDER...``: trd2html's conversion from Python."""

from ._cli import main

raise SystemExit(main())
