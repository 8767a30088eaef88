/*
 * Gives the tests their entry point, through the support header's macro.
 */
#include "support/test_suite_main.h"

NORBEA_TEST_SUITE_MAIN
