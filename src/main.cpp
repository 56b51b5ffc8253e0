// The program's entry point; VornProgram puts it together and runs it.
#include "program/VornProgram.h"

int main(int argc, char** argv)
{
    return vorn::VornProgram::run(argc, argv);
}
