#include <libintl.h>

#include <clocale>

#include "host/translation.h"

void start_translation(const char* domain) {
  // The messages' language, the character set they are written in, and the
  // decimal sign of their figures (a comma in Russian). Nothing the tool
  // reads or writes in a file is a decimal, so the figures of messages are
  // all it changes; collation has nothing to say here.
  std::setlocale(LC_MESSAGES, "");
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_NUMERIC, "");
  ::bindtextdomain(domain, LOCALEDIR);
  ::textdomain(domain);
}

const char* translated(const char* text) {
  return ::gettext(text);
}

const char* translated_count(std::size_t count, const char* one, const char* many) {
  return ::ngettext(one, many, count);
}
