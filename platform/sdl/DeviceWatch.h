#pragma once

// The kernel's word that an input device came or went: a descriptor that becomes readable when
// a node is made, removed or given new permissions in /dev/input, so that a loop can sleep
// until a gamepad may have been plugged in instead of looking for one on a timer. Where
// /dev/input does not exist yet, /dev is watched until it does. Linux only (inotify).
//
// Lacks: devices that appear elsewhere than /dev/input (SDL finds none there either).

namespace pomelo::platform::sdl {

class DeviceWatch {
  public:
    DeviceWatch();
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // Whether devices are watched; when not, fd() is -1 and a loop must look on a timer.
    bool isWatching() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    // Reads what the descriptor holds; whether an input device may have come or gone.
    bool takeChanges();

  private:
    bool watchInput();

    int fd_ = -1;
    int devWatch_ = -1;  // on /dev, while /dev/input is not there
};

}  // namespace pomelo::platform::sdl
