/*
 * Passes the arguments to App::Main, whose result becomes the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return App::Main(argc, argv); }
