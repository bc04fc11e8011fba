// SPDX-License-Identifier: MIT
#include "accessiblereading.h"

#include <array>
#include <cwchar>
#include <initguid.h> // defines IID_IAccessible here: the import library has only a stub of it
#include <memory>
#include <oleacc.h>

namespace accessibility {

namespace {

struct ComReleaser
{
    void operator()(IUnknown *object) const noexcept { object->Release(); }
};
using AccessibleObject = std::unique_ptr<IAccessible, ComReleaser>;

struct BstrFreer
{
    void operator()(wchar_t *text) const noexcept { SysFreeString(text); }
};
using OwnedBstr = std::unique_ptr<wchar_t, BstrFreer>;

// A VARIANT that clears what it holds when it goes.
class Variant
{
public:
    Variant() { VariantInit(&value); }
    ~Variant() { VariantClear(&value); }
    Variant(const Variant &) = delete;
    Variant &operator=(const Variant &) = delete;

    VARIANT *operator&() { return &value; }
    const VARIANT &get() const { return value; }

private:
    VARIANT value;
};

template<typename Named>
struct Name
{
    Named value;
    const wchar_t *name;
};

// The roles and states of oleacc.h that standard controls and this window can have; any other
// is written as a number.
constexpr std::array kRoles {
    Name<LONG> {ROLE_SYSTEM_WINDOW, L"ROLE_SYSTEM_WINDOW"},
    Name<LONG> {ROLE_SYSTEM_CLIENT, L"ROLE_SYSTEM_CLIENT"},
    Name<LONG> {ROLE_SYSTEM_GRAPHIC, L"ROLE_SYSTEM_GRAPHIC"},
    Name<LONG> {ROLE_SYSTEM_STATICTEXT, L"ROLE_SYSTEM_STATICTEXT"},
    Name<LONG> {ROLE_SYSTEM_TEXT, L"ROLE_SYSTEM_TEXT"},
    Name<LONG> {ROLE_SYSTEM_PUSHBUTTON, L"ROLE_SYSTEM_PUSHBUTTON"},
    Name<LONG> {ROLE_SYSTEM_SCROLLBAR, L"ROLE_SYSTEM_SCROLLBAR"},
    Name<LONG> {ROLE_SYSTEM_DIALOG, L"ROLE_SYSTEM_DIALOG"},
};
constexpr std::array kStates {
    Name<LONG> {STATE_SYSTEM_UNAVAILABLE, L"UNAVAILABLE"},
    Name<LONG> {STATE_SYSTEM_FOCUSED, L"FOCUSED"},
    Name<LONG> {STATE_SYSTEM_PRESSED, L"PRESSED"},
    Name<LONG> {STATE_SYSTEM_READONLY, L"READONLY"},
    Name<LONG> {STATE_SYSTEM_DEFAULT, L"DEFAULT"},
    Name<LONG> {STATE_SYSTEM_INVISIBLE, L"INVISIBLE"},
    Name<LONG> {STATE_SYSTEM_OFFSCREEN, L"OFFSCREEN"},
    Name<LONG> {STATE_SYSTEM_FOCUSABLE, L"FOCUSABLE"},
    Name<LONG> {STATE_SYSTEM_PROTECTED, L"PROTECTED"},
};
constexpr std::array kResults {
    Name<HRESULT> {E_NOTIMPL, L"E_NOTIMPL"},
    Name<HRESULT> {E_INVALIDARG, L"E_INVALIDARG"},
    Name<HRESULT> {E_FAIL, L"E_FAIL"},
    Name<HRESULT> {E_NOINTERFACE, L"E_NOINTERFACE"},
    Name<HRESULT> {E_ACCESSDENIED, L"E_ACCESSDENIED"},
    Name<HRESULT> {DISP_E_MEMBERNOTFOUND, L"DISP_E_MEMBERNOTFOUND"},
};

std::wstring hexadecimal(unsigned long number)
{
    std::array<wchar_t, 16> digits {};
    std::swprintf(digits.data(), digits.size(), L"0x%08lX", number);
    return digits.data();
}

std::wstring roleText(const VARIANT &role)
{
    if (V_VT(&role) == VT_BSTR)
        return V_BSTR(&role) ? V_BSTR(&role) : L"";
    if (V_VT(&role) != VT_I4)
        return L"(type " + std::to_wstring(V_VT(&role)) + L")";
    for (const auto &[value, name] : kRoles) {
        if (value == V_I4(&role))
            return name;
    }
    return std::to_wstring(V_I4(&role));
}

std::wstring stateText(const VARIANT &state)
{
    if (V_VT(&state) != VT_I4)
        return L"(type " + std::to_wstring(V_VT(&state)) + L")";
    LONG rest = V_I4(&state);
    std::wstring text;
    for (const auto &[flag, name] : kStates) {
        if (rest & flag) {
            text += (text.empty() ? L"" : L"|") + std::wstring(name);
            rest &= ~flag;
        }
    }
    if (rest != 0)
        text += (text.empty() ? L"" : L"|") + hexadecimal(static_cast<unsigned long>(rest));
    return text.empty() ? L"0" : text;
}

// get_accName and its kin: a BSTR out, or none.
template<typename Getter>
Property textProperty(IAccessible &object, Getter getter, const VARIANT &self)
{
    BSTR raw = nullptr;
    Property property;
    property.result = (object.*getter)(self, &raw);
    const OwnedBstr text(raw);
    if (property.result == S_OK && text)
        property.text.assign(text.get(), SysStringLen(text.get()));
    else if (SUCCEEDED(property.result))
        property.result = S_FALSE;
    return property;
}

// get_accRole and get_accState: a VARIANT out.
template<typename Getter, typename Describe>
Property variantProperty(IAccessible &object, Getter getter, const VARIANT &self, Describe describe)
{
    Variant answer;
    Property property;
    property.result = (object.*getter)(self, &answer);
    if (property.result == S_OK)
        property.text = describe(answer.get());
    else if (SUCCEEDED(property.result))
        property.result = S_FALSE;
    return property;
}

} // namespace

Reading readClient(HWND window)
{
    void *raw = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(window, OBJID_CLIENT, IID_IAccessible, &raw);
    Reading reading;
    if (FAILED(found) || !raw) {
        const HRESULT failure = FAILED(found) ? found : E_NOINTERFACE;
        for (Property *property :
            {&reading.role, &reading.name, &reading.state, &reading.value, &reading.description})
            property->result = failure;
        return reading;
    }
    const AccessibleObject object(static_cast<IAccessible *>(raw));
    VARIANT self;
    VariantInit(&self);
    V_VT(&self) = VT_I4;
    V_I4(&self) = CHILDID_SELF;
    reading.role = variantProperty(*object, &IAccessible::get_accRole, self, roleText);
    reading.name = textProperty(*object, &IAccessible::get_accName, self);
    reading.state = variantProperty(*object, &IAccessible::get_accState, self, stateText);
    reading.value = textProperty(*object, &IAccessible::get_accValue, self);
    reading.description = textProperty(*object, &IAccessible::get_accDescription, self);
    return reading;
}

std::string line(std::wstring_view label, const Reading &reading)
{
    const std::wstring text = std::wstring(label) + L"\trole=" + written(reading.role) + L"\tname="
        + written(reading.name) + L"\tstate=" + written(reading.state) + L"\tvalue="
        + written(reading.value) + L"\tdescription=" + written(reading.description);
    return utf8(text);
}

std::wstring written(const Property &property)
{
    if (property.result == S_FALSE)
        return L"(none)";
    if (FAILED(property.result)) {
        for (const auto &[code, name] : kResults) {
            if (code == property.result)
                return L"(" + std::wstring(name) + L")";
        }
        return L"(" + hexadecimal(static_cast<unsigned long>(property.result)) + L")";
    }
    std::wstring text;
    for (const wchar_t character : property.text) {
        switch (character) {
        case L'\r':
            text += L"\\r";
            break;
        case L'\n':
            text += L"\\n";
            break;
        case L'\t':
            text += L"\\t";
            break;
        case L'\\':
            text += L"\\\\";
            break;
        default:
            text += character;
        }
    }
    return text;
}

std::string utf8(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size
        = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    const int length = static_cast<int>(utf8.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), size);
    return text;
}

} // namespace accessibility
