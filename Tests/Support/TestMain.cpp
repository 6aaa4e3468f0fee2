/*
 * Starts GoogleTest and, where the object system is available, registers its classes before tests
 * run.
 */
#include <gtest/gtest.h>

#if __has_include("UObject/UObjectGlobals.h")
#include "UObject/UObjectGlobals.h"
#define QLX_TESTS_HAVE_OBJECTS 1
#endif

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
#ifdef QLX_TESTS_HAVE_OBJECTS
	ProcessNewlyLoadedUObjects();
#endif
	return RUN_ALL_TESTS();
}
