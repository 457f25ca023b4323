/*
 * The arguments go to MarkvaultApp::run, and its result becomes the exit status.
 */
#include "app/MarkvaultApp.h"

int main(int argc, char** argv) {
    return mv::app::MarkvaultApp::run(argc, argv);
}
