// jokes-collect: makes a joke collection for jokes(6) out of fortune files,
// text with one joke per paragraph, or older collections.

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "check_command.h"
#include "collect_options.h"
#include "collection/check.h"
#include "collection/pipeline.h"
#include "collection/runs/jumps.h"
#include "host/translation.h"
#include "input_files.h"
#include "output_file.h"
#include "standard_stream.h"
#include "statuses_and_limits.h"
#include "tool_messages.h"

namespace {

// Said when some start times would find no joke to show; the check's own
// count, so that the warning and --check agree. Rows within 80 columns,
// whatever the size.
void warn_of_stops(const Collection& collection, const CollectionCheck& check) {
  if (check.stopped == 0) {
    return;
  }
  print_wrapped(
      stderr,
      formatted(translated("%s: warning: %.3f%% of runs will end with code 100: jokes\n"
                           "jumps up to %zu bytes in and needs a joke number with %zu rows\n"
                           "after the jump; the collection holds %s. Use --repeat to fill it.\n"),
                PROGRAM,
                100.0 * static_cast<double>(check.stopped) / static_cast<double>(check.runs),
                static_cast<std::size_t>(LAST_OFFSET), static_cast<std::size_t>(EXCERPT_CR_LIMIT),
                count_of(collection.bytes.size(), "byte", "bytes").c_str()));
}

// Said when some jokes can never come first, with why, as the check counts
// them, and what to do: fewer jokes (--select) where one copy passes what
// runs reach, or was placed and still leaves some out; --repeat where the
// jokes were written once. Runs that end with code 100 are warned of
// already, and --repeat mends both. Counts stand where no noun must agree
// with them.
void warn_of_never_first(const Options& options, const CollectionCheck& check) {
  if (check.never_first == 0 || check.stopped > 0) {
    return;
  }
  std::fprintf(stderr, translated("%s: warning: jokes that can never come first: %zu of %zu.\n"),
               PROGRAM, check.never_first, check.jokes);
  if (check.jokes > OFFSET_RANGE) {
    std::fprintf(stderr,
                 translated("jokes has only %zu places to jump to, fewer than the jokes.\n"),
                 static_cast<std::size_t>(OFFSET_RANGE));
  }
  if (check.past_reach > 0) {
    std::fprintf(stderr,
                 translated("jokes jumps only into the first %zu bytes: the jokes from number %zu\n"
                            "on (%zu of them) lie past them.\n"),
                 JUMP_RANGE, check.first_past_reach, check.past_reach);
  }
  if (!check.examples.empty()) {
    std::fprintf(stderr,
                 translated("Some follow a joke too short for a jump to land in (%zu of them),\n"
                            "such as number %s.\n"),
                 check.never_first - check.past_reach, number_list(check.examples).c_str());
  }
  if (options.repeat_to_size >= JUMP_RANGE || check.past_reach > 0 || options.select) {
    std::fprintf(stderr,
                 translated("Keep fewer jokes with --select=NUMBER, another NUMBER each day:\n"
                            "see EXAMPLES in jokes-collect(1).\n"));
  } else {
    std::fprintf(stderr, translated("--repeat places the jokes so that each can come first.\n"));
  }
}

// With --select: how many jokes were kept, and how many numbers make a turn.
void say_selection(FILE* summary, const std::string& name, const Collection& collection) {
  if (collection.turn == 0) {
    return;
  }
  std::fprintf(summary, translated("%s: --select kept %zu of %zu jokes.\n"), name.c_str(),
               collection.distinct, collection.distinct + collection.left_out);
  if (collection.turn > 1) {
    std::fprintf(
        summary,
        translated_count(collection.turn,
                         "Every joke is kept at least once in any %zu successive number.\n",
                         "Every joke is kept at least once in any %zu successive numbers.\n"),
        collection.turn);
  }
}

// "anech.txt: 20899 jokes read, 849 repeats dropped, 20050 written and 470
// copies": every joke counts once as read, the jokes written are the
// different ones, and copies are what --repeat or --size adds after them.
std::string jokes_line(const std::string& name, const Collection& collection) {
  const std::size_t read = collection.distinct + collection.left_out + collection.repeats;
  const std::size_t copies = collection.jokes - collection.distinct;
  const std::string counts[] = {
      formatted(translated_count(read, "%zu joke read", "%zu jokes read"), read),
      formatted(translated_count(collection.repeats, "%zu repeat dropped", "%zu repeats dropped"),
                collection.repeats),
      formatted(translated_count(collection.distinct, "%zu written", "%zu written"),
                collection.distinct),
      formatted(translated_count(copies, "and %zu copy", "and %zu copies"), copies)};
  // The parts carry the words, each in the form its number wants.
  if (copies == 0) {
    return formatted("%s: %s, %s, %s\n", name.c_str(), counts[0].c_str(), counts[1].c_str(),
                     counts[2].c_str());
  }
  return formatted("%s: %s, %s, %s %s\n", name.c_str(), counts[0].c_str(), counts[1].c_str(),
                   counts[2].c_str(), counts[3].c_str());
}

// The characters that did not make it as they were: each way counted, so
// that a joke that loses its point (за́мок and замо́к) is told.
void print_characters(FILE* summary, const std::string& name, const Collection& collection) {
  if (collection.look_alikes > 0) {
    print_wrapped(
        summary,
        formatted(translated("%s: %s code page 866 lacks, written as look-alikes\n"), name.c_str(),
                  count_of(collection.look_alikes, "character", "characters").c_str()));
  }
  if (collection.dropped > 0) {
    print_wrapped(summary,
                  formatted(translated("%s: %s (stress marks, say) left out\n"), name.c_str(),
                            count_of(collection.dropped, "accent", "accents").c_str()));
  }
  if (collection.replaced > 0) {
    print_wrapped(
        summary,
        formatted(translated("%s: %s code page 866 cannot hold, replaced by '?'\n"), name.c_str(),
                  count_of(collection.replaced, "character", "characters").c_str()));
  }
}

// What was made, and what of the input did not make it as it was. With the
// collection on standard output, the summary goes to standard error.
void print_summary(const Options& options, const Collection& collection) {
  const bool to_standard_output = options.output == STANDARD_STREAM;
  const std::string name =
      to_standard_output ? translated("standard output") : printable(options.output);
  if (!options.quiet) {
    FILE* summary = to_standard_output ? stderr : stdout;
    print_wrapped(summary, jokes_line(name, collection));
    print_characters(summary, name, collection);
    if (collection.controls > 0) {
      std::fprintf(
          summary, translated("%s: %s in the input left out\n"), name.c_str(),
          count_of(collection.controls, "control character", "control characters").c_str());
    }
    say_selection(summary, name, collection);
    const CollectionCheck check = check_collection(collection.bytes);
    warn_of_stops(collection, check);
    warn_of_never_first(options, check);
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
  std::vector<Input> inputs;
  if (!read_inputs(options.inputs, {options.from, options.quiet}, inputs)) {
    return EXIT_FAILED;
  }
  const Cp866Encoder encoder;
  const Collection collection = make_collection(
      inputs, encoder,
      {options.wrap_width, options.repeat_to_size, options.size_is_limit, options.select});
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
  start_translation(PROGRAM);
  try {
    return collect(argc, argv);
  } catch (const std::bad_alloc&) {
    complain(translated("out of memory: the jokes or the collection do not fit"));
    return EXIT_FAILED;
  }
}
