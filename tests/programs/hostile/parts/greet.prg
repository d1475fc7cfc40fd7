DISPLAY "sourced line"
