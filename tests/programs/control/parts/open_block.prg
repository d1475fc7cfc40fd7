DO i = 1,2
  DISPLAY "in loop" i
