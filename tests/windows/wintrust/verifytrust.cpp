// SPDX-License-Identifier: MIT
// Asks Windows whether a file's Authenticode signature holds, as Explorer's Digital Signatures
// page and SmartScreen ask it, and prints the answer in one line:
//   verify_trust FILE
// "signed" when the signature holds, "no signature", "bad digest" when the file was changed
// after it was signed, or the answer's code. Exit status 0 for "signed" alone.
#include <windows.h>
// The trust headers need the types windows.h declares before them.
#include <cstdio>
#include <softpub.h>
#include <wintrust.h>

namespace {

// Every verification opens state that must be closed again, whatever it answered.
class TrustVerification
{
public:
    explicit TrustVerification(const wchar_t *path)
    {
        file_.cbStruct = sizeof file_;
        file_.pcwszFilePath = path;
        data_.cbStruct = sizeof data_;
        data_.dwUIChoice = WTD_UI_NONE;
        data_.fdwRevocationChecks = WTD_REVOKE_NONE;
        data_.dwUnionChoice = WTD_CHOICE_FILE;
        data_.pFile = &file_;
        data_.dwStateAction = WTD_STATEACTION_VERIFY;
        result_ = WinVerifyTrust(nullptr, &action_, &data_);
    }
    ~TrustVerification()
    {
        data_.dwStateAction = WTD_STATEACTION_CLOSE;
        WinVerifyTrust(nullptr, &action_, &data_);
    }
    TrustVerification(const TrustVerification &) = delete;
    TrustVerification &operator=(const TrustVerification &) = delete;

    [[nodiscard]] LONG result() const { return result_; }

private:
    GUID action_ = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_FILE_INFO file_ {};
    WINTRUST_DATA data_ {};
    LONG result_ = 0;
};

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        std::fputs("usage: verify_trust FILE\n", stderr);
        return 2;
    }
    const TrustVerification verification(argv[1]);
    const auto result = static_cast<HRESULT>(verification.result());
    switch (result) {
    case ERROR_SUCCESS:
        std::puts("signed");
        return 0;
    case TRUST_E_NOSIGNATURE:
        std::puts("no signature");
        break;
    case TRUST_E_BAD_DIGEST:
        std::puts("bad digest");
        break;
    default:
        std::printf("0x%08lX\n", static_cast<unsigned long>(result));
        break;
    }
    return 1;
}
