// SPDX-License-Identifier: MIT
#include "iveltrano.h"

#include "binarysumlisting.h"
#include "iveltranodesign.h"
#include "systemcontrols.h"
#include "wide.h"

#include <algorithm>
#include <initguid.h> // defines the property ids of oleacc.h here, so no import library is needed
#include <string>
#include <utility>

namespace design = iveltrano_design;

namespace {

// The window keeps its border, caption, system menu and close box and nothing else: no
// sizing frame, no minimize or maximize box.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr int kIconResource = 1; // the program file's icon, see chess-binary-sum.rc.in
// Posted to the window by itself: the screen readers' names load the accessibility service,
// which a person only needs once the window is there to be read.
constexpr UINT kNameForScreenReaders = WM_APP;

using system_controls::idOf;
using system_controls::kSystemControls;

constexpr COLORREF toColorRef(design::Rgb rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

handles::Brush solidBrush(design::Rgb rgb)
{
    return handles::Brush(CreateSolidBrush(toColorRef(rgb)));
}

int toDevice(int twips, unsigned dpi)
{
    return twips::toPixels(twips, static_cast<int>(dpi));
}

std::wstring windowText(HWND control)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The box's typing limit holds for what a person types, pastes or drops, and for EM_REPLACESEL;
// WM_SETTEXT passes it by, and that is how another program's text comes, and the value Active
// Accessibility or UI Automation is given. Such a text is cut before the box takes it, as a
// paste is: the box never holds more than is listed, nor lays out a megabyte (which stops the
// box of Wine 8.0). The box's own procedure is kept in its user data.
LRESULT CALLBACK countBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(box, GWLP_USERDATA));
    if (message == WM_SETTEXT && lParam) {
        const std::wstring_view text(reinterpret_cast<const wchar_t *>(lParam));
        if (text.size() > listing::kCountTextMaxLength) {
            const std::wstring cut(text.substr(0, listing::kCountTextMaxLength));
            return CallWindowProcW(
                own, box, message, wParam, reinterpret_cast<LPARAM>(cut.c_str()));
        }
    }
    return CallWindowProcW(own, box, message, wParam, lParam);
}

void keepCountShort(HWND box)
{
    SetWindowLongPtrW(box, GWLP_USERDATA, GetWindowLongPtrW(box, GWLP_WNDPROC));
    SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&countBoxProcedure));
}

// The screen readers get a name of ours for these, which the window clears when it goes.
bool isNamedForScreenReaders(const design::ControlRow &row)
{
    return row.labelledBy || !row.accessibleName.empty();
}

// A sunken edge of any width: the system's own edge is two pixels at every density.
void drawSunkenBorder(HDC dc, RECT rect, int width)
{
    const int outer = width / 2;
    for (int step = 0; step < width; ++step) {
        DrawEdge(dc, &rect, step < outer ? BDR_SUNKENOUTER : BDR_SUNKENINNER, BF_RECT);
        InflateRect(&rect, -1, -1);
    }
}

} // namespace

IVeltrano::IVeltrano(HINSTANCE instance)
{
    const std::wstring className = wideString(design::kFormName);
    WNDCLASSEXW windowClass {};
    if (!GetClassInfoExW(instance, className.c_str(), &windowClass)) {
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &IVeltrano::windowProcedure;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // Shared icons, owned by the system.
        windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource),
            IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
        windowClass.hIconSm
            = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        windowClass.lpszClassName = className.c_str();
        RegisterClassExW(&windowClass);
    }

    background = solidBrush(design::kBackground);
    for (const design::ControlRow &row : design::kControls) {
        if (row.fill)
            fills[design::indexOf(row.control)] = solidBrush(*row.fill);
    }

    const std::wstring caption = wideString(design::kCaption);
    // Sized and centred once the window knows the density of its screen. The procedure knows
    // the handle from the first message on; null if creation failed.
    window = CreateWindowExW(0, className.c_str(), caption.c_str(), kWindowStyle, 0, 0, 0, 0,
        nullptr, nullptr, instance, this);
}

IVeltrano::~IVeltrano()
{
    if (window)
        DestroyWindow(window);
}

void IVeltrano::show(int showCommand)
{
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    SetFocus(control(design::kTabOrder.front()));
}

LRESULT CALLBACK IVeltrano::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *self
            = static_cast<IVeltrano *>(reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        self->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto *self = reinterpret_cast<IVeltrano *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    const LRESULT result = self->onMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->window = nullptr;
    }
    return result;
}

LRESULT IVeltrano::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        createControls();
        applyDpi(dpiFunctions.windowDpi(window));
        centreOnWorkArea();
        Form_Load();
        PostMessageW(window, kNameForScreenReaders, 0, 0);
        return 0;
    case kNameForScreenReaders:
        nameForScreenReaders();
        return 0;
    case WM_DPICHANGED: {
        applyDpi(HIWORD(wParam));
        const RECT *suggested = reinterpret_cast<const RECT *>(lParam);
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
            suggested->right - suggested->left, suggested->bottom - suggested->top,
            SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, background.get());
        return 1;
    }
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(
            colourOfStatic(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)));
    case WM_DRAWITEM: {
        const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
        if (item.hwndItem == control(design::Control::Command1))
            drawButton(item);
        else if (item.hwndItem == control(design::Control::Picture1))
            drawPicture(item);
        return TRUE;
    }
    case WM_COMMAND: {
        if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == idOf(design::Control::Command1))
            Command1_Click(design::rowOf(design::Control::Command1).name.index);

        // IDOK from Enter and IDCANCEL from Escape, which the dialog-style loop sends, end up
        // here too: this window has no default button and nothing to cancel.
        return 0;
    }
    case WM_NEXTDLGCTL:
        moveFocus(wParam, lParam);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focused = GetFocus(); focused && IsChild(window, focused))
                lastFocus = focused;
        } else {
            SetFocus(lastFocus ? lastFocus : control(design::kTabOrder.front()));
        }
        return 0;
    case WM_DESTROY:
        if (accessibility) {
            // Every property the window gives, by name: an empty list would clear none.
            const std::array given {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
            for (const design::ControlRow &row : design::kControls) {
                if (isNamedForScreenReaders(row)) {
                    accessibility->ClearHwndProps(control(row.control), OBJID_CLIENT, CHILDID_SELF,
                        given.data(), static_cast<int>(given.size()));
                }
            }
            liveRegion.forget(*accessibility);
        }
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void IVeltrano::createControls()
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    for (const system_controls::SystemControl &system : kSystemControls) {
        controls[design::indexOf(system.control)] = CreateWindowExW(system.extendedStyle,
            system.windowClass, L"", system.style, 0, 0, 0, 0, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(idOf(system.control))), instance, nullptr);
    }

    // Tab and Shift+Tab follow the stacking order from the top: put the design's tab order
    // on top. The labels, which never take the focus, go below, and Text2 so lies over
    // Label1(1) where they meet.
    HWND above = HWND_TOP;
    for (const design::Control next : design::kTabOrder) {
        SetWindowPos(control(next), above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = control(next);
    }
    lastFocus = control(design::kTabOrder.front());
    keepCountShort(control(design::Control::Text2));
}

void IVeltrano::Form_Load()
{
    SendMessageW(control(design::Control::Text2), EM_SETLIMITTEXT, listing::kCountTextMaxLength, 0);
    // Only now that the controls have their font: Wine's multi-line box lays out a text it gets
    // before its font wrongly for good (seen with Wine 8.0, Debian 12). Done on Windows too, where
    // the order changes nothing, as its box lays its text out anew for a new font: telling Wine
    // apart would only add a path that no test runs. Static controls are named by their text, so
    // one that is drawn by the window, which never shows it, carries its name for screen readers.
    for (const design::ControlRow &row : design::kControls) {
        const std::u16string_view text = row.text.empty() ? row.accessibleName : row.text;
        if (!text.empty())
            SetWindowTextW(control(row.control), wideString(text).c_str());
    }
}

void IVeltrano::Command1_Click(int index)
{
    if (index == 0)
        ListBinarySum();
}

void IVeltrano::ListBinarySum()
{
    const std::wstring count = windowText(control(design::Control::Text2));
    const std::u16string answer = listing::binarySumListing(utf16(count));
    // Replacing the whole text puts the caret, and so the view, at the first line.
    SetWindowTextW(control(design::Control::Text1), wideString(answer).c_str());
    enterComApartment();
    const std::wstring line = wideString(listing::spokenLine(answer));
    if (!notifier.say(window, line) && accessibility)
        liveRegion.say(window, *accessibility, line);
}

void IVeltrano::nameForScreenReaders()
{
    // A screen reader names a box by the label just above it in the stacking order; here the
    // tab order comes first, so the names are given outright. The window may already have
    // been read without them: each named box says that its name changed.
    enterComApartment();
    void *service = nullptr;
    if (FAILED(CoCreateInstance(
            CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices, &service)))
        return;
    accessibility.reset(static_cast<IAccPropServices *>(service));
    const auto name = [this](HWND named, const GUID &property, std::u16string_view text) {
        const std::wstring value = wideString(text);
        accessibility->SetHwndPropStr(named, OBJID_CLIENT, CHILDID_SELF, property, value.c_str());
    };
    for (const design::ControlRow &row : design::kControls) {
        if (row.labelledBy)
            name(control(row.control), PROPID_ACC_NAME, design::rowOf(*row.labelledBy).text);
        if (!row.accessibleName.empty())
            name(control(row.control), PROPID_ACC_NAME, row.accessibleName);
        if (!row.accessibleDescription.empty())
            name(control(row.control), PROPID_ACC_DESCRIPTION, row.accessibleDescription);
    }
    // An owner-drawn static control shows nothing of its own kind: say that it is a picture.
    VARIANT graphic;
    VariantInit(&graphic);
    V_VT(&graphic) = VT_I4;
    V_I4(&graphic) = ROLE_SYSTEM_GRAPHIC;
    accessibility->SetHwndProp(
        control(design::Control::Picture1), OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_ROLE, graphic);
    for (const design::ControlRow &row : design::kControls) {
        if (isNamedForScreenReaders(row))
            NotifyWinEvent(
                EVENT_OBJECT_NAMECHANGE, control(row.control), OBJID_CLIENT, CHILDID_SELF);
    }
}

void IVeltrano::enterComApartment()
{
    // Entering the apartment costs Wine some milliseconds, which the shown window no longer
    // waits for.
    if (!comApartment)
        comApartment.emplace();
}

void IVeltrano::applyDpi(unsigned newDpi)
{
    dpi = newDpi;
    handles::Font scaled(CreateFontW(-MulDiv(design::kFontPointSize, static_cast<int>(dpi), 72), 0,
        0, 0, design::kFontWeight, FALSE, FALSE, FALSE, design::kFontCharset, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN,
        wideString(design::kFontFamily).c_str()));
    for (HWND each : controls)
        SendMessageW(each, WM_SETFONT, reinterpret_cast<WPARAM>(scaled.get()), TRUE);
    // Freed only now that no control holds it.
    font = std::move(scaled);
    // Decoded when the picture is first drawn at this density, which is after the window is
    // shown: the decoder's libraries then load while the window is already on screen.
    diagram.reset();
    layOut();
}

void IVeltrano::layOut()
{
    for (const design::ControlRow &row : design::kControls) {
        const twips::Rect device = twips::toPixels(row.rect, static_cast<int>(dpi));
        SetWindowPos(control(row.control), nullptr, device.left, device.top, device.width,
            device.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(window, nullptr, TRUE);
}

void IVeltrano::centreOnWorkArea()
{
    const twips::Size client = twips::toPixels(design::kClientSize, static_cast<int>(dpi));
    RECT frame {0, 0, client.width, client.height};
    dpiFunctions.adjustWindowRect(frame, kWindowStyle, 0, dpi);
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT &work = monitor.rcWork;
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(window, nullptr, work.left + (work.right - work.left - width) / 2,
        work.top + (work.bottom - work.top - height) / 2, width, height,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

// A multi-line box asks its parent to move the focus on Tab, as it would ask a dialog.
void IVeltrano::moveFocus(WPARAM wParam, LPARAM lParam)
{
    HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
    if (!target)
        return;
    SetFocus(target);
    // As a dialog does, a box reached by the keyboard gets all its text selected.
    if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(target, EM_SETSEL, 0, -1);
}

void IVeltrano::drawButton(const DRAWITEMSTRUCT &item) const
{
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &face, fills[design::indexOf(design::Control::Command1)].get());
    DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    RECT caption = face;
    if (pressed)
        OffsetRect(&caption, 1, 1);
    {
        const handles::Selection withFont(dc, font.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        const std::wstring text = wideString(design::rowOf(design::Control::Command1).text);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &caption,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT mark = face;
        const int inset = toDevice(4 * twips::kPerPixel, dpi);
        InflateRect(&mark, -inset, -inset);
        DrawFocusRect(dc, &mark);
    }
}

void IVeltrano::drawPicture(const DRAWITEMSTRUCT &item)
{
    HDC dc = item.hDC;
    RECT inside = item.rcItem;
    const int border = toDevice(design::rowOf(design::Control::Picture1).edgeTwips, dpi);
    FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
    drawSunkenBorder(dc, inside, border);
    InflateRect(&inside, -border, -border);

    if (!diagram) {
        enterComApartment();
        diagram = Diagram::forDpi(dpi);
    }
    HBITMAP bitmap = diagram->bitmap();
    if (!bitmap)
        return;
    const SIZE size = diagram->size();
    const handles::MemoryDc source(CreateCompatibleDC(dc));
    const handles::Selection withBitmap(source.get(), bitmap);
    const int width = inside.right - inside.left;
    const int height = inside.bottom - inside.top;
    if (size.cx == width && size.cy == height) {
        BitBlt(dc, inside.left, inside.top, width, height, source.get(), 0, 0, SRCCOPY);
        return;
    }
    // Scaled to fill the frame, every pixel of the rendition weighed in: COLORONCOLOR, the
    // default, would drop or repeat whole rows and columns. HALFTONE asks for the brush
    // origin to be set again after it is chosen.
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(
        dc, inside.left, inside.top, width, height, source.get(), 0, 0, size.cx, size.cy, SRCCOPY);
}

HBRUSH IVeltrano::colourOfStatic(HWND control, HDC dc) const
{
    const auto *shown = std::find(controls.begin(), controls.end(), control);
    if (shown != controls.end()) {
        const auto index = static_cast<std::size_t>(shown - controls.begin());
        if (const std::optional<design::Rgb> fill = design::kControls[index].fill) {
            SetBkColor(dc, toColorRef(*fill));
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            return fills[index].get();
        }
    }
    // The read-only output box would take the dialog's grey; it stays a white page.
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_WINDOW);
}
