#include "platform/app/Application.h"

int main(int argc, char** argv) { return rw::Application::Main(argc, argv); }
