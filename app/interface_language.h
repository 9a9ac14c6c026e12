#pragma once

#include <QString>

// The language Datewell speaks: the stored or system language ("lang") when
// Datewell has it ("de" or "en"), else English. It picks the translators, the
// drop area's picture and the help page, so a stored language Datewell does
// not have never leaves them without a picture or a page.
QString interface_language();
