BEGIN
:here
  COMPUTE a = 1
:here
END
