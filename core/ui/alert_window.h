#pragma once
// What the sign-in needs of the alert window ("FrmQTip" in the window table): the window class
// inherits this as well as QWidget, so the sign-in can fill its lists before deciding to show it.
class AlertWindow {
public:
    virtual ~AlertWindow() = default;
    // Stops the window's own first fill when it is shown (its lists are filled already).
    virtual void disableLoadTimer() = 0;
    // Fills the lists and sets AppState.AlertsExist when any holds a row.
    virtual void ShowGrid() = 0;
};
