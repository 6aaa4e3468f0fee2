/*
 * Sends each name through SerializeNameAsString, so it is stored as text.
 */
#include "Serialization/NameAsStringProxyArchive.h"

FArchive& FNameAsStringProxyArchive::operator<<(FName& Value) { return SerializeNameAsString(Value); }
