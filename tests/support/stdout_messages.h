#pragma once

// For helper programs that tests start: every Qt message, the bridge's
// included, goes as one line to standard output, at once.
void print_messages_to_stdout();
