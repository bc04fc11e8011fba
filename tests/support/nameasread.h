// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

// The name a screen reader gives a control of tests/cases/window.json: the name given to it,
// else its own text, else the text of the label that names it. The file writes each text once,
// where a person sees it; the tests of the Qt program and of the Windows program both take the
// name from here (the page's tests, in JavaScript, have their own line for it).
template<typename Text, typename LabelText>
Text nameAsRead(
    const std::optional<Text> &givenName, const std::optional<Text> &ownText, LabelText labelText)
{
    if (givenName)
        return *givenName;
    if (ownText)
        return *ownText;
    return labelText();
}
