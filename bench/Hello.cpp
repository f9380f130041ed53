// The yardstick for starting a command that prints a line and exits (pomelo --version, --help):
// a C++ program that does only that.

#include <iostream>

int main() {
    std::cout << "hello\n";
}
