#pragma once
// The command line: `puckmerge` (window), `puckmerge sim ...` (headless), and the tools.
namespace App {
int Main(int argc, char** argv);
}
