// Compiles only where LLVM's libc++ headers are installed.
#include <vector>
