// The vtables of libc++abi's classes of type_info, in place of libc++abi's own, which come with
// all of dynamic_cast and of matching a thrown exception to its catch: 2.6 KB of code that the
// page never runs. The game is built without RTTI and exceptions, but emscripten's prebuilt
// libc++ is not: the base class of shared_ptr's control blocks has a type_info there, and a
// type_info points at its class's vtable, whose functions only dynamic_cast and catch call.
//
// Neither happens in the page. Were anything to come to call __dynamic_cast, libc++abi's file
// that defines it and these vtables would come into the link, and the link would fail on them
// defined twice, rather than the page go wrong.

namespace {

// As long as libc++abi's: the offset to the top, the type_info, and eight functions.
constexpr int kTypeInfoVtableLength = 10;

}  // namespace

extern "C" const void* const _ZTVN10__cxxabiv117__class_type_infoE[kTypeInfoVtableLength] = {};
extern "C" const void* const _ZTVN10__cxxabiv120__si_class_type_infoE[kTypeInfoVtableLength] = {};
extern "C" const void* const _ZTVN10__cxxabiv121__vmi_class_type_infoE[kTypeInfoVtableLength] = {};
