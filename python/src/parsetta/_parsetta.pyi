# The native module's types (python/native/Module.cpp).
import enum
from typing import List, Optional, Tuple, Union

from typing_extensions import Buffer

__version__: str
FORMATS: Tuple[str, ...]

class Outcome(enum.Enum):
    DONE = ...
    TRD_OPEN_FAILED = ...
    NOT_TOVAREL = ...
    TOO_LARGE = ...
    HTM_OPEN_FAILED = ...
    OUT_OPEN_FAILED = ...
    HTM_AND_OUT_OPEN_FAILED = ...
    NO_MARKER = ...
    REPLACES_INPUT = ...
    OUT_WRITE_FAILED = ...
    UNEXPECTED = ...

def status_text(outcome: Outcome) -> str: ...
def status_line(outcome: Outcome) -> str: ...
def convert(
    data: Buffer,
    template: Optional[Buffer],
    to: str,
    numbers: bool,
    farsi_yeh: bool,
    font_sizes: bool,
    escape_plain: bool,
    font: Optional[str],
    decode: bool,
) -> Tuple[Outcome, bool, Union[str, bytes, None]]: ...
def convert_file(
    document: bytes,
    output: bytes,
    template_text: Optional[Buffer],
    template_path: Optional[bytes],
    to: str,
    numbers: bool,
    farsi_yeh: bool,
    font_sizes: bool,
    escape_plain: bool,
    font: Optional[str],
) -> Tuple[Outcome, bool, str]: ...
def convert_group(
    documents: List[bytes],
    outputs: List[bytes],
    template_text: Optional[Buffer],
    template_path: Optional[bytes],
    to: str,
    numbers: bool,
    farsi_yeh: bool,
    font_sizes: bool,
    escape_plain: bool,
    font: Optional[str],
) -> List[Tuple[Outcome, bool, str]]: ...
def output_path_for(document: bytes, to: str) -> bytes: ...
