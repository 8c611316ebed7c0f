#pragma once
// guiTestApp(): the QApplication a widget test needs, created on the first call and kept for the rest
// of the test program (Qt allows one per process, and destroying it between tests is not supported).
//
// Call it in SetUp() or SetUpTestSuite() of a test that builds widgets; register that test with the GUI
// flag of toolcrib_add_test so it runs on the offscreen platform. No main() of its own: every test
// executable keeps GoogleTest's.

class QApplication;

QApplication& guiTestApp();
