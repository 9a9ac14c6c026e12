#pragma once

// Registers FreeSans and FreeSansBold from the resources and makes the family
// name "FreeSansBold" render in FreeSans Bold.
void register_application_fonts();
