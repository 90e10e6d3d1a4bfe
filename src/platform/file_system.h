#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/failure_code.h"

using FileHandle = int;

// How an existing file is opened. Both ask for read and write access; neither
// ever creates the file.
enum class OpenMode : std::uint8_t {
  READ_WRITE,
  APPEND,  // every write goes to the current end of the file
};

// The files a run touches. Every operation returns FAILURE_NONE or the code of
// the first thing that went wrong; none of them throws.
//
// Two things a host's files may do beyond that. Where the break key
// interrupts a blocked call (POSIX), an operation that is blocked when it is
// pressed (the wait for another run's lock, a read from a network file
// system that does not answer) does not return: the process ends inside it
// with status 255, since the stuck call is how the user gets out. And from
// the lock to the close, a host may hold back whatever would end or stop the
// run from outside (POSIX holds the ending and stopping signals), so that
// the log, once changed, is always left whole and no other run waits on a
// stopped one.
class FileSystem {
 public:
  virtual FailureCode open_existing(const char* name, OpenMode mode, FileHandle& handle) = 0;
  // Holds the file against other runs until it is closed (and, see above,
  // the run's endings from outside with it).
  virtual FailureCode lock_exclusive(FileHandle handle) = 0;
  virtual FailureCode size(FileHandle handle, std::uint64_t& bytes) = 0;
  virtual FailureCode read_at(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                              std::size_t length, std::size_t& got) = 0;
  // got == 0 with FAILURE_NONE means the end of the file.
  virtual FailureCode read(FileHandle handle, std::uint8_t* buffer, std::size_t length,
                           std::size_t& got) = 0;
  // written may fall short of length without an error code: the device took
  // no more.
  virtual FailureCode write(FileHandle handle, const std::uint8_t* bytes, std::size_t length,
                            std::size_t& written) = 0;
  // Cuts the file from from_size bytes down to length, but only while it
  // still holds from_size bytes: a file that another program (one that
  // takes no lock) has shortened or lengthened since the caller looked is
  // left alone, so no cut ever makes it longer or takes bytes the caller has
  // not seen. A file changed so is FAILURE_FILE_CHANGED.
  virtual FailureCode cut(FileHandle handle, std::uint64_t from_size, std::uint64_t length) = 0;
  // FAILURE_NONE when the host lets the file grow to size bytes; otherwise
  // the code a write reaching past its limit fails with.
  virtual FailureCode room_for(FileHandle handle, std::uint64_t size) = 0;
  virtual FailureCode close(FileHandle handle) = 0;

 protected:
  // Not virtual: nothing is destroyed through the interface (each one is an
  // object of main() or of a test), and a virtual destructor's deleting form
  // would bring the C++ runtime's operator delete into the program.
  ~FileSystem() = default;
};
