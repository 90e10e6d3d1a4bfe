#pragma once

#include <cstddef>

// The tool's messages in the user's language, from the catalog installed
// beside the program; English where there is none (and always on Windows,
// which has no such catalogs).

// Takes the language and character set from the locale, and names the
// catalog, domain. Called once, before anything is said.
void start_translation(const char* domain);

// text in the user's language. A format stays a format: the compiler checks
// the arguments given to the English one.
const char* translated(const char* text) __attribute__((format_arg(1)));

// The form of a noun for count: one for 1 and many otherwise in English, and
// as many forms as the language has (three in Russian: 1, 2 and 5 jokes).
const char* translated_count(std::size_t count, const char* one, const char* many)
    __attribute__((format_arg(2))) __attribute__((format_arg(3)));
