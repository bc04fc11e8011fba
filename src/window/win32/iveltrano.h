// SPDX-License-Identifier: MIT
#pragma once

#include "diagram.h"
#include "dpifunctions.h"
#include "handles.h"
#include "iveltranodesign.h"
#include "liveregion.h"
#include "uianotifier.h"

#include <array>
#include <oleacc.h>
#include <optional>
#include <windows.h>

// The program's one window, on the system's own controls. It opens with the task statement in
// Text1(0). A click of Command1(0) reaches ListBinarySum(), which hands the count typed into
// Text2 to the listing core and replaces the whole text of Text1(0) with the answer. Typing,
// focus and scrolling are the controls' own; the message loop routes keys the way a dialog
// does (IsDialogMessage), so the window answers the focus moves a dialog's controls ask for.
//
// Everything is laid out from the design in twips at the window's own density, again whenever
// the window moves to a screen of another density.
class IVeltrano
{
public:
    // Control ids: a group's members follow its first id by their index.
    enum class ControlId : int {
        Label1 = 100,
        Text2 = 200,
        Command1 = 300,
        Text1 = 400,
        Picture1 = 500,
    };

    explicit IVeltrano(HINSTANCE instance);
    ~IVeltrano();
    IVeltrano(const IVeltrano &) = delete;
    IVeltrano &operator=(const IVeltrano &) = delete;

    HWND handle() const { return window; }
    void show(int showCommand);

    // The click of a member of Command1; only member 0 exists, and only it lists.
    void Command1_Click(int index);

private:
    static LRESULT CALLBACK windowProcedure(
        HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void createControls();
    void Form_Load();
    void ListBinarySum();
    void nameForScreenReaders();
    void enterComApartment();
    void applyDpi(unsigned newDpi);
    void layOut();
    void centreOnWorkArea();
    void moveFocus(WPARAM wParam, LPARAM lParam);
    void drawButton(const DRAWITEMSTRUCT &item) const;
    void drawPicture(const DRAWITEMSTRUCT &item);
    HBRUSH colourOfStatic(HWND control, HDC dc) const;
    HWND control(iveltrano_design::Control which) const
    {
        return controls[iveltrano_design::indexOf(which)];
    }

    // Looked up before the window is created: its first messages need them.
    DpiFunctions dpiFunctions;
    HWND window = nullptr;
    // Every control, by the design's Control; destroyed with the window, their parent.
    std::array<HWND, iveltrano_design::kControlCount> controls {};

    unsigned dpi = USER_DEFAULT_SCREEN_DPI;
    handles::Font font;
    handles::Brush background;
    // A control's own colour, where the design gives it one.
    std::array<handles::Brush, iveltrano_design::kControlCount> fills;
    // Entered at the first use of a COM object, after the window is shown; declared before the
    // objects so that it is left after they are released.
    std::optional<handles::ComApartment> comApartment;
    // Empty until the picture is first drawn at the current density.
    std::optional<Diagram> diagram;
    handles::ComPtr<IAccPropServices> accessibility;
    UiaNotifier notifier;
    // Where the notifier has nothing to raise.
    LiveRegion liveRegion;
    // Where the focus goes back to when the window is activated again.
    HWND lastFocus = nullptr;
};
