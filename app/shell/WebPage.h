#pragma once

#include <QString>

// Opens a web page of the program (the maker's product page, a download
// link) in the user's browser. When no browser takes it, an error box names
// the address, so that the click is not lost without a word and the user can
// open the page by hand.
void Open_Web_Page(const QString& address);
