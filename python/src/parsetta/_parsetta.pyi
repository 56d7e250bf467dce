# The native module's types (python/native/Module.cpp).
import enum
from typing import Dict, List, Optional, Tuple, Union

from typing_extensions import Buffer

__version__: str
FORMATS: Tuple[str, ...]
DIGITS: Tuple[str, ...]
PLAIN_ENCODINGS: Tuple[str, ...]
FORMAT_LIMITS: Tuple[str, ...]
FORMATS_USING: Dict[str, Tuple[str, ...]]
DEFAULTS: Dict[str, object]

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
class Options: ...

def options(
    to: str,
    numbers: Optional[bool],
    farsi_yeh: bool,
    font_sizes: bool,
    escape_plain: bool,
    font: Optional[str],
    digits: str,
    plain_encoding: Optional[str],
) -> Options: ...
def convert(
    data: Buffer, template: Optional[Buffer], options: Options, decode: bool
) -> Tuple[Outcome, bool, Union[str, bytes, None], str]: ...
def convert_file(
    document: bytes,
    output: bytes,
    template_text: Optional[Buffer],
    template_path: Optional[bytes],
    options: Options,
) -> Tuple[Outcome, bool, str, Optional[int]]: ...
class StopRequest:
    def set(self) -> None: ...
    def is_set(self) -> bool: ...

def convert_batch(
    arguments: List[bytes],
    output_dir: Optional[bytes],
    template_text: Optional[Buffer],
    template_path: Optional[bytes],
    options: Options,
    jobs: int,
    update: bool,
    report: Optional[bytes],
    stop: StopRequest,
) -> Tuple[
    List[Tuple[bytes, str]],
    List[Tuple[bytes, bytes, Tuple[Outcome, bool, str, Optional[int]], Optional[bytes], bool]],
    bool,
]: ...
def output_path_for(document: bytes, to: str) -> bytes: ...
