#pragma once

// Marks the inner parts of composite controls, so the hint component reports the outer control.
class IInnerControl {
public:
    virtual ~IInnerControl() = default;
};
