#include "app/App.h"

namespace App {
int Main(int, char**) { return 0; }
}
