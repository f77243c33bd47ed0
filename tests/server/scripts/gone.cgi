#!/bin/sh
# A page whose counter script has been removed: tickard is started on a
# script that no longer exists.
exec /usr/local/bin/tickard "$DOCUMENT_ROOT/test/removed.tks"
