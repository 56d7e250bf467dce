"""Every public function's defaults are the engine's (TConvertOptions), so that a call without
options converts as trd2html without options does."""

from __future__ import annotations

import inspect

import pytest

import parsetta
from parsetta import _parsetta


@pytest.mark.parametrize(
    "function",
    [
        parsetta.to_text,
        parsetta.to_html,
        parsetta.convert,
        parsetta.convert_file,
        parsetta.convert_files,
    ],
    ids=lambda function: function.__name__,
)
def test_signature_defaults_are_the_engines(function: object) -> None:
    parameters = inspect.signature(function).parameters  # type: ignore[arg-type]
    given = {name: parameters[name].default for name in _parsetta.DEFAULTS if name in parameters}
    assert given, "the function takes none of the engine's options"
    assert given == {name: _parsetta.DEFAULTS[name] for name in given}


def test_the_engines_defaults_are_those_trd2html_documents() -> None:
    # The format is the table's first; numbers None stands for each format's own default, the
    # font None for the engine's own, plain_encoding None for plain runs' bytes as they are.
    assert _parsetta.DEFAULTS == {
        "to": parsetta.FORMATS[0],
        "numbers": None,
        "farsi_yeh": False,
        "font_sizes": False,
        "escape_plain": False,
        "font": None,
        "digits": parsetta.DIGITS[0],
        "plain_encoding": None,
    }
