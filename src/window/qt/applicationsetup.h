// SPDX-License-Identifier: MIT
#pragma once

// Names the application, its version and its icon, once the QApplication exists.
void setUpApplication();
