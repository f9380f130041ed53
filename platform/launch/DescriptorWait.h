#pragma once

// Waiting on descriptors with poll. One that another program made non-blocking (a harness may
// hand over standard input or output so) answers "try again" (EAGAIN) where a blocking one would
// wait: its readers and writers wait for it here instead, for such an answer is never the end of
// a stream nor an error. A loop with other things to do asks whether input has arrived.

namespace pomelo::platform {

// Whether `error` (an errno) is a non-blocking descriptor's "try again".
bool isTryAgain(int error);

// Whether a read of `fd` would not answer "try again" now: data has arrived, or its end or an
// error, which the read then reports.
bool isReadableNow(int fd);

// Waits until `fd` can be read, or written, without an answer of "try again": until it has data
// or room, or its end or an error, which the next read or write then reports.
void waitUntilReadable(int fd);
void waitUntilWritable(int fd);

}  // namespace pomelo::platform
