#pragma once
// Text between our UTF-8 and Java's UTF-16. JNI's own *StringUTF* calls speak "modified
// UTF-8" (NUL as C0 80, supplementary characters as two 3-byte surrogates) and pass invalid
// bytes straight into the VM, so every string crosses as UTF-16 code units instead.
#include <jni.h>

#include <string>
#include <string_view>

namespace engine {

// Invalid UTF-8 (stray continuation bytes, truncated or overlong sequences, encoded
// surrogates, values above U+10FFFF) becomes U+FFFD, one per maximal invalid subpart.
std::u16string utf8ToUtf16(std::string_view utf8);
// Unpaired surrogates become U+FFFD; NUL stays a NUL byte.
std::string utf16ToUtf8(std::u16string_view utf16);

// A new local reference; the caller owns it. Null with an exception pending on failure.
jstring newJavaString(JNIEnv* env, std::string_view utf8);
// A null reference reads as empty. Throws HostCallFailed if the VM cannot give the chars.
std::string fromJavaString(JNIEnv* env, jstring s);

}  // namespace engine
