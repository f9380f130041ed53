#pragma once

// A descriptor that another program made non-blocking (a harness may hand over standard input
// or output so) answers "try again" (EAGAIN) where a blocking one would wait. Its readers and
// writers wait for it here instead: such an answer is never the end of a stream nor an error.

namespace pomelo::platform {

// Whether `error` (an errno) is a non-blocking descriptor's "try again".
bool isTryAgain(int error);

// Wait until `fd` can be read, or written, without an answer of "try again": until it has data
// or room, or its end or an error, which the next read or write then reports.
void waitUntilReadable(int fd);
void waitUntilWritable(int fd);

}  // namespace pomelo::platform
