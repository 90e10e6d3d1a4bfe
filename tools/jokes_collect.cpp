// jokes-collect: makes a joke collection for jokes(6) out of fortune files,
// text with one joke per paragraph, or older collections.

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "check_command.h"
#include "collect_options.h"
#include "collection/collection_builder.h"
#include "collection/collection_check.h"
#include "input_files.h"
#include "output_file.h"
#include "tool_messages.h"
#include "translation.h"

namespace {

// Said when some start times would find no joke to show; the check's own
// count, so that the warning and --check agree. Rows within 80 columns,
// whatever the size.
void warn_of_stops(const Collection& collection) {
  const CollectionCheck check = check_collection(collection.bytes);
  if (check.stopped == 0) {
    return;
  }
  std::fprintf(stderr,
               translated("%s: warning: %.3f%% of runs will end with code 100: jokes\n"
                          "jumps up to %zu bytes in and needs a joke number with %zu rows\n"
                          "after the jump; the collection holds %s. Use --repeat to fill it.\n"),
               PROGRAM,
               100.0 * static_cast<double>(check.stopped) / static_cast<double>(check.runs),
               LAST_JUMP, static_cast<std::size_t>(EXCERPT_CR_LIMIT),
               count_of(collection.bytes.size(), "byte", "bytes").c_str());
}

// What was made, and what of the input did not make it as it was. With the
// collection on standard output, the summary goes to standard error.
void print_summary(const Options& options, const Collection& collection) {
  const bool to_standard_output = options.output == STANDARD_STREAM;
  const std::string name =
      to_standard_output ? translated("standard output") : printable(options.output);
  if (!options.quiet) {
    FILE* summary = to_standard_output ? stderr : stdout;
    std::fprintf(summary, translated("%s: %s (%zu different), %s\n"), name.c_str(),
                 count_of(collection.jokes, "joke", "jokes").c_str(), collection.distinct,
                 count_of(collection.bytes.size(), "byte", "bytes").c_str());
    if (collection.repeats > 0) {
      std::fprintf(summary, translated("%s: %s left out as repeats of one before\n"), name.c_str(),
                   count_of(collection.repeats, "joke", "jokes").c_str());
    }
    if (collection.replaced > 0) {
      std::fprintf(summary, translated("%s: %s code page 866 cannot hold, replaced by '?'\n"),
                   name.c_str(), count_of(collection.replaced, "character", "characters").c_str());
    }
    if (collection.controls > 0) {
      std::fprintf(
          summary, translated("%s: %s in the input left out\n"), name.c_str(),
          count_of(collection.controls, "control character", "control characters").c_str());
    }
    warn_of_stops(collection);
  }
}

int collect(int argc, char** argv) {
  Options options;
  if (const int status = parse_options(argc, argv, options); status >= 0) {
    return status;
  }
  if (options.check) {
    return check_command(options.inputs.front());
  }
  // Said before the inputs are read; writing checks again, for a file that
  // appears meanwhile.
  if (!output_allowed(options.output, {options.force, options.quiet}, options.inputs)) {
    return EXIT_FAILED;
  }
  std::vector<std::string> inputs;
  if (!read_inputs(options.inputs, {options.from, options.quiet}, inputs)) {
    return EXIT_FAILED;
  }
  const Cp866Encoder encoder;
  const Collection collection = make_collection(
      inputs, encoder, {options.wrap_width, options.repeat_to_size, options.size_is_limit});
  if (collection.jokes == 0) {
    complain(translated("no jokes found in the input"));
    return EXIT_FAILED;
  }
  if (!write_output(options.output, options.force, collection.bytes)) {
    return EXIT_FAILED;
  }
  print_summary(options, collection);
  return EXIT_OK;
}

}  // namespace

// What does not fit in memory (a limit set by the user, a small machine) ends
// the run as any failure does, with nothing written.
int main(int argc, char** argv) {
  start_translation();
  try {
    return collect(argc, argv);
  } catch (const std::bad_alloc&) {
    complain(translated("out of memory: the jokes or the collection do not fit"));
    return EXIT_FAILED;
  }
}
