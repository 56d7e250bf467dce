#include "BufferView.h"

#include <nanobind/nanobind.h>

namespace parsetta::python {

TBufferView::TBufferView(PyObject* object) {
    // PyBUF_SIMPLE: one contiguous run of bytes, read only; whatever the item format.
    if (PyObject_GetBuffer(object, &View, PyBUF_SIMPLE) != 0) {
        throw nanobind::python_error();
    }
}

TBufferView::~TBufferView() {
    PyBuffer_Release(&View);
}

std::string_view TBufferView::Bytes() const {
    return {static_cast<const char*>(View.buf), static_cast<std::size_t>(View.len)};
}

} // namespace parsetta::python
