#!/usr/bin/env bash
# Picks up new and changed user-visible texts into the translation sources:
#   resources/translations/de.ts            the application's texts (app/, exiftool/, photo_write/)
#   resources/translations/en.ts            their English plural forms
#   resources/translations/toolkit_xx.ts    the toolkit's texts (orv_toolkit/)
# Existing translations are kept; texts gone from the code are dropped. New
# texts arrive untranslated (type="unfinished"): translate them, e.g. with
# Qt Linguist, before committing. The build compiles every .ts into a .qm.
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=${LUPDATE:-/usr/lib/qt5/bin/lupdate}
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)

update() { # language ts-file source-folder...
    local language=$1 ts=$2
    shift 2
    "$lupdate" -no-obsolete -locations none -no-ui-lines -source-language en \
        -target-language "$language" "$@" -ts "$ts"
}

update de resources/translations/de.ts app exiftool photo_write
# English needs only the plural forms of the texts that count ("%n file(s)").
update en resources/translations/en.ts -pluralonly app exiftool photo_write
for language in de es fr it; do
    update "$language" "resources/translations/toolkit_$language.ts" orv_toolkit
done
