#pragma once
// The whole of `beatling`: parses the command line, prints help or a clear error, runs the app.
// Answers the process exit code.

int beatlingMain(int argc, char** argv);
