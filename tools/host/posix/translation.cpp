#include <libintl.h>

#include <clocale>

#include "host/translation.h"

void start_translation(const char* domain) {
  // The messages' language, and the character set they are written in. The
  // rest of the locale (numbers, collation) has nothing to say here.
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  ::bindtextdomain(domain, LOCALEDIR);
  ::textdomain(domain);
}

const char* translated(const char* text) {
  return ::gettext(text);
}

const char* translated_count(std::size_t count, const char* one, const char* many) {
  return ::ngettext(one, many, count);
}
