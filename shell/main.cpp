/*
 * Hands the process arguments to the application class and returns its exit code.
 */
#include "shell/CMarkvaultApp.h"

int main(int argc, char** argv) {
    return mv::shell::CMarkvaultApp::run(argc, argv);
}
