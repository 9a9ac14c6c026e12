#!/usr/bin/env bash
# Picks up new and changed user-visible texts into the translation sources:
#   resources/translations/de.ts            the application's texts (app/)
#   resources/translations/toolkit_xx.ts    the toolkit's texts (orv_toolkit/)
# Existing translations are kept; texts gone from the code are dropped. New
# texts arrive untranslated (type="unfinished"): translate them, e.g. with
# Qt Linguist, before committing. The build compiles every .ts into a .qm.
set -euo pipefail
cd "$(dirname "$0")/.."

lupdate=${LUPDATE:-/usr/lib/qt5/bin/lupdate}
[ -x "$lupdate" ] || lupdate=$(command -v lupdate)

update() { # source-folder language ts-file
    "$lupdate" -no-obsolete -locations none -no-ui-lines -source-language en \
        -target-language "$2" "$1" -ts "$3"
}

update app de resources/translations/de.ts
for language in de es fr it; do
    update orv_toolkit "$language" "resources/translations/toolkit_$language.ts"
done
